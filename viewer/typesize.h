// The transcript's type size as a share of the designed size, in percent, and its steps: from
// half to four times the designed size. Stored in cfg.def as the bare number.
#pragma once

#include <QByteArray>

namespace talvix::viewer::typesize {

constexpr int kDesigned = 100;
constexpr int kSmallest = 50;
constexpr int kLargest = 400;

// The next step up or down from a size (which need not be a step itself); the limits stay.
int larger(int percent);
int smaller(int percent);
// A stored size; the designed size for a missing, unreadable or out-of-range one.
int parse(const QByteArray& stored);
QByteArray format(int percent);

}  // namespace talvix::viewer::typesize
