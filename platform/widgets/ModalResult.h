#pragma once

// The result with which a modal form closed; mrNone while it is open.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
