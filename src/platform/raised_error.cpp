#include "platform/raised_error.h"
