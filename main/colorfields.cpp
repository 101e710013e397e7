#include "colorfields.h"
