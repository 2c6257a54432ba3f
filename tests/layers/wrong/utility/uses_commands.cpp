// The utility reaching up into the commands: refused too.
#include "services/commands.h"
