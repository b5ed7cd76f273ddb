#include "TNotebook.h"
