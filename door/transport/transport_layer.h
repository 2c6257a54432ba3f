// A protocol spoken over another connection (telnet, rlogin, UTF-8 keys): what the layer
// does not change goes straight through to the connection below it.
#pragma once

#include <memory>
#include <string_view>

#include "door/transport/transport.h"

namespace corvanta {

class TransportLayer : public Transport {
 public:
  explicit TransportLayer(std::unique_ptr<Transport> link) : link_(std::move(link)) {}

  bool Open() override { return link_->Open(); }
  void Close() override { link_->Close(); }
  void Send(std::string_view bytes) override { link_->Send(bytes); }
  int ReadByte() override { return link_->ReadByte(); }
  bool NoCarrier() override { return link_->NoCarrier(); }
  int PollFd() const override { return link_->PollFd(); }

 protected:
  std::unique_ptr<Transport> link_;
};

}  // namespace corvanta
