// The transcript's byte rules against a plain model, the view's incremental wrap against
// wrapping the final text in one go, and what the view painted bit by bit against a full
// repaint, for any bytes in events of any size, with selections made between them.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "transcriptview.h"
#include "viewpixels.h"

namespace {
QApplication* app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    talvix::TranscriptView live, fresh;
    for (talvix::TranscriptView* v : {&live, &fresh}) {
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(20);
        v->setFont(f);
        v->resize(220, 120);
    }
    live.setFrameInterval(0);
    live.show();
    fresh.show();  // both laid out at their real width
    talvix::test::flushPaints(live);
    std::string model;
    size_t i = 0;
    while (i < size) {
        // Each event: a length byte, then that many bytes.
        const unsigned char head = data[i];
        const size_t n = std::min<size_t>(head % 17 + 1, size - i - 1 + 1);
        ++i;
        for (size_t k = 0; k < n && i < size; ++k, ++i) {
            const unsigned char b = data[i];
            live.receive(b);
            if (b == 0x06 || b == 0x00) continue;
            if (b == 0x7F) {
                if (!model.empty()) model.pop_back();
                continue;
            }
            model.push_back(char(b));
        }
        live.endReceive();
        // The length byte's second bit: the reader selects (or clears the selection), and the
        // bytes that follow arrive while it stands.
        if (head & 0x40) {
            const qsizetype n = live.transcript().size();
            live.select(head % 7, n - head % 5);
        }
        // The length byte's top bit: let the view paint now, or let the changes pile up.
        if (head & 0x80) talvix::test::flushPaints(live);
    }
    const QString mismatch = talvix::test::screenMismatch(live);
    if (!mismatch.isEmpty()) {
        fprintf(stderr, "screen differs from a full repaint: %s\n", qPrintable(mismatch));
        __builtin_trap();
    }
    const QByteArray& got = live.transcript().bytes();
    if (std::string(got.constData(), size_t(got.size())) != model) __builtin_trap();
    for (char c : got) fresh.receive(uchar(c));
    fresh.endReceive();
    if (live.visualLineCount() != fresh.visualLineCount()) __builtin_trap();
    for (int l = 0; l < live.visualLineCount(); ++l)
        if (live.lineStart(l) != fresh.lineStart(l)) __builtin_trap();
    return 0;
}
