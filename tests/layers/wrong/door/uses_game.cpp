// A framework file that reaches into the game: the check must refuse it.
#include "core/records/game_file_names.h"
#include "door/text.h"
