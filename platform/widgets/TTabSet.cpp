#include "TTabSet.h"
