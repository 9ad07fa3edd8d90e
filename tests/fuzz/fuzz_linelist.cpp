// Line list: what is loaded, saved and loaded again gives the same lines.
#include <cstddef>
#include <cstdint>

#include "linelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    talvix::LineList first;
    first.setText(raw);
    const QByteArray saved = first.text();
    talvix::LineList second;
    second.setText(saved);
    if (second.count() != first.count() || second.text() != saved) __builtin_trap();
    for (int i = 0; i <= first.count(); ++i)
        if (first.get(i) != second.get(i) || first.get(i).size() > talvix::LineList::kMaxLineRead)
            __builtin_trap();
    // Replacing a line keeps the count; replacing past the end changes nothing.
    second.put(first.count(), "x");
    second.put(0, "y");
    if (second.count() != first.count()) __builtin_trap();
    return 0;
}
