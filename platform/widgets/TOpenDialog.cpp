#include "TOpenDialog.h"
