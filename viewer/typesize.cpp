#include "typesize.h"

#include <array>

namespace talvix::viewer::typesize {
namespace {
// Each step about a fifth larger than the one before, so that a step looks alike at any size.
constexpr std::array<int, 14> kSteps = {50,  60,  70,  80,  90,  100, 120,
                                        140, 170, 200, 240, 280, 330, 400};
}  // namespace

int larger(int percent) {
    for (int s : kSteps)
        if (s > percent) return s;
    return kLargest;
}

int smaller(int percent) {
    int best = kSmallest;
    for (int s : kSteps)
        if (s < percent) best = s;
    return best;
}

int parse(const QByteArray& stored) {
    bool ok = false;
    const int v = stored.trimmed().toInt(&ok);
    return ok && v >= kSmallest && v <= kLargest ? v : kDesigned;
}

QByteArray format(int percent) { return QByteArray::number(percent); }

}  // namespace talvix::viewer::typesize
