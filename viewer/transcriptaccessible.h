// The transcript's face for screen readers (see transcriptaccessible.cpp).
#pragma once

namespace talvix {

// Makes every transcript view speak to screen readers through its own accessible interface.
void installTranscriptAccessibility();

}  // namespace talvix
