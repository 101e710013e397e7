#include "colorconvert.h"
