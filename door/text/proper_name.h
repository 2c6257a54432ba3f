// Name case: VELVET ROSE becomes Velvet Rose.
#pragma once

#include <string>

namespace corvanta {

void ProperName(std::string& name);

}  // namespace corvanta
