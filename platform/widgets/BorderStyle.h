#pragma once

// The frame a form draws around its client area.
//   bsNone:   no frame and no caption bar;
//   bsSingle: a thin frame and a caption bar;
//   bsDialog: a thick dialog frame and a caption bar.
// Framed forms have a system-menu box at the left of the caption bar and no
// minimise or maximise box; none of them can be resized by the user.
enum class BorderStyle { bsNone, bsSingle, bsDialog };
