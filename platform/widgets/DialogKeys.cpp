#include "DialogKeys.h"
