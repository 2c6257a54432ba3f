// Internet addresses and networks, as members.cfg names a member BBS's own address
// ("192.0.2.7", "198.51.100.0/24", "2001:db8:5::/48") and as a connection comes from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvanta {

// An IPv6 address; an IPv4 address is held as ::ffff:a.b.c.d, so one rule matches both
// whatever family the listener accepted the connection on.
struct IpAddress {
  std::array<uint8_t, 16> bytes{};
  bool operator==(const IpAddress&) const = default;
};

struct IpNetwork {
  IpAddress base{};
  int prefix_bits = 128;  // of the 128 bits, counted for IPv4 from its 96 fixed ones
  bool Contains(const IpAddress& address) const;
  bool operator==(const IpNetwork&) const = default;
};

// "192.0.2.7" or "2001:db8::5"; nothing else (no host name, no brackets, no port).
std::optional<IpAddress> ParseIpAddress(std::string_view text);

// An address alone (the whole of it) or an address and "/bits" (0 to 32 for IPv4, 0 to 128
// for IPv6); bits below the prefix must be zero, so a typo cannot widen the network.
std::optional<IpNetwork> ParseIpNetwork(std::string_view text);

// The other end of an IP socket.
struct IpPeerEnd {
  IpAddress address{};
  uint16_t port = 0;
};

// The address and port at the other end of the socket, or none (not a socket, a local socket).
std::optional<IpPeerEnd> PeerIp(int fd);

}  // namespace corvanta
