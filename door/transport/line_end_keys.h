// Enter as the caller's link sends it: CR, CR LF, CR NUL, or a lone LF from a link that turns
// CR into LF (a BBS's script door left in cooked mode). A lone LF reads as CR and the LF of
// CR LF is taken out, for every caller and across prompts, so that one Enter is one key.
#pragma once

#include "door/transport/transport_layer.h"

namespace corvanta {

class LineEndKeysTransport final : public TransportLayer {
 public:
  using TransportLayer::TransportLayer;

  int ReadByte() override;

 private:
  bool after_cr_ = false;
};

}  // namespace corvanta
