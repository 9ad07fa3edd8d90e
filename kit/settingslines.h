// The lines of cfg.def, all numbered here. Lines 0 and 1 are the first programs'; the lines
// after them hold the settings added since, and both programs carry every line through
// unchanged that they do not set themselves.
#pragma once

namespace talvix::cfgline {
enum : int {
    LastFile = 0,  // the vocabulary file last opened or saved in the editor
    Port = 1,      // the serial port last confirmed in Connect
    TypeSize = 2,  // the viewer's type size, in percent of the designed size ("150")
    Speak = 3,     // the viewer speaks phrases: "1"; anything else: it does not
    // The viewer shares the transcript with phones and tablets:
    Shared = 4,     // "1" while shared (it shares again at the next start)
    SharePort = 5,  // the port it was shared on ("8470")
    ShareCode = 6,  // the access code, the secret part of the page's address
    Colours = 7,  // the viewer's colours: "0" dark on light, "1" light on dark, "2" yellow on black
    FillWindow = 8,  // the transcript grows with the viewer's window: "1"
    End = 9,         // the first number not yet taken
};
}  // namespace talvix::cfgline
