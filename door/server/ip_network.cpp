/*
 * Brings addresses from text and from sockets into one 16-byte form, so that Contains can compare
 * bits without asking for the family. IPv4 goes through MappedV4 on both paths, and ParseIpNetwork
 * shifts an IPv4 prefix by the same 96 bits to match.
 */
#include "door/server/ip_network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

namespace corvanta {
namespace {

constexpr int kMappedPrefixBits = 96;  // ::ffff: before an IPv4 address

// The four bytes must be in network order, as inet_pton and the socket calls leave them.
IpAddress MappedV4(const void* four_bytes) {
  IpAddress address;
  address.bytes[10] = address.bytes[11] = 0xFF;
  std::memcpy(&address.bytes[12], four_bytes, 4);
  return address;
}

// The number of at most three digits, when `text` is exactly that.
std::optional<int> SmallNumber(std::string_view text) {
  // Three digits at most also rule out overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Bit 0 is the top bit of the first byte; bit 97 is byte 12 shifted by 6.
bool BitSet(const IpAddress& address, int bit) { return (address.bytes[bit / 8] >> (7 - bit % 8)) & 1; }

}  // namespace

bool IpNetwork::Contains(const IpAddress& address) const {
  // A prefix of 0 matches every address, whereas an IPv4 "/0" becomes 96 and matches IPv4 only.
  for (int bit = 0; bit < prefix_bits; ++bit) {
    if (BitSet(address, bit) != BitSet(base, bit)) return false;
  }
  return true;
}

std::optional<IpAddress> ParseIpAddress(std::string_view text) {
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string copy(text);
  in_addr v4{};
  if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) return MappedV4(&v4);
  in6_addr v6{};
  if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return std::nullopt;
  IpAddress address;
  std::memcpy(address.bytes.data(), &v6, address.bytes.size());
  return address;
}

std::optional<IpNetwork> ParseIpNetwork(std::string_view text) {
  const size_t slash = text.find('/');
  const std::optional<IpAddress> base = ParseIpAddress(text.substr(0, slash));
  if (!base) return std::nullopt;
  const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
  IpNetwork network{.base = *base};
  if (slash != std::string_view::npos) {
    const std::optional<int> bits = SmallNumber(text.substr(slash + 1));
    if (!bits || *bits > (v4 ? 32 : 128)) return std::nullopt;
    network.prefix_bits = *bits + (v4 ? kMappedPrefixBits : 0);
  }
  for (int bit = network.prefix_bits; bit < 128; ++bit) {
    if (BitSet(network.base, bit)) return std::nullopt;
  }
  return network;
}

std::optional<IpPeerEnd> PeerIp(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return std::nullopt;
  if (peer.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    return IpPeerEnd{MappedV4(&v4.sin_addr), ntohs(v4.sin_port)};
  }
  if (peer.ss_family != AF_INET6) return std::nullopt;
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
  IpPeerEnd end{.port = ntohs(v6.sin6_port)};
  // An IPv4 caller on an IPv6 socket arrives already mapped, so a plain copy suffices.
  std::memcpy(end.address.bytes.data(), &v6.sin6_addr, end.address.bytes.size());
  return end;
}

}  // namespace corvanta
