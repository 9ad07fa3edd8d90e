// What a browser on the network can send the sharing server: a request head of any bytes, read
// and routed as the server does; and a returning reader's place of any numbers, resumed by the
// stream. The head must read without fault, never route to the page without the code, and a
// reader must always end up holding the transcript.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "pagemodel.h"
#include "requesthead.h"
#include "sharestream.h"

using namespace talvix::share;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QByteArray code = "AbCdEfGhIjKlMnOpQrStUv";
    const RequestHead head = readRequestHead(bytes, 512);
    if (head.state == RequestHead::Complete) {
        const Target t = targetOf(head.path, code);
        if (t != Target::NotFound && !head.path.startsWith("/" + code)) std::abort();
        (void)queryValue(head.query, "seq");
    }

    // The input as a transcript's history (0x7F deletes, 0x7C ends a change), then a reader's
    // place from the input's first bytes.
    ShareStream stream(&latin1Char, "r");
    QByteArray transcript;
    PageModel follower;
    for (char c : bytes) {
        if (c == '\x7f') {
            if (!transcript.isEmpty()) transcript.chop(1);
            stream.touched(transcript.size());
        } else if (c == '|') {
            if (stream.take(transcript))
                follower.apply(follower.seq < 0 ? stream.resumeMessage(transcript, {})
                                                : stream.changeMessage(transcript));
        } else {
            transcript.append(c);
        }
    }
    if (stream.take(transcript))
        follower.apply(follower.seq < 0 ? stream.resumeMessage(transcript, {})
                                        : stream.changeMessage(transcript));
    if (follower.seq >= 0 && follower.raw != pageText(transcript, follower.start)) std::abort();
    qint64 seq = 0, length = 0;
    for (size_t i = 0; i < size && i < 4; ++i) seq = seq * 7 + data[i] % 7 - 2;
    for (size_t i = 4; i < size && i < 8; ++i) length = length * 5 + data[i] % 9 - 3;
    PageModel back = follower;
    back.seq = seq;
    back.apply(stream.resumeMessage(transcript, {"r", seq, length}));
    // A place that lies can only give that reader a wrong start, never a crash; a true one holds
    // the transcript.
    if (seq == follower.seq && length == follower.start + follower.raw.size() &&
        back.raw != pageText(transcript, back.start))
        std::abort();
    return 0;
}
