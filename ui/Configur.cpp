#include "Configur.h"
