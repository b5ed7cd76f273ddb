#pragma once

// How a form stacks among other windows: fsStayOnTop keeps it above every
// window that is not itself kept on top.
enum class FormStyle { fsNormal, fsStayOnTop };
