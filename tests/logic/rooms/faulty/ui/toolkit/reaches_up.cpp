// A toolkit source that reaches up by a relative path.
#include "../../board/ports.h"
