#include "support/HttpsFake.h"
