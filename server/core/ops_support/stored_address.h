// Addresses that records store for the interface to load or open (cover
// images, attachments, resource links): only kinds that cannot run script in
// the interface's origin when it renders or follows them.
//
// Thread-safety: pure functions.
#pragma once

#include <string_view>

namespace quillmere::core::ops_support {

enum class AddressUse {
  kImage,  // shown with <img>: http(s), a data: image, or a file of this server
  kLink,   // opened as a page: http(s) or a file of this server
  kFile,   // an attached file's content: http(s), a file of this server, or a
           // data: address of any type a browser does not run as a page
};

// Where this server's file store answers; records hold its files' addresses
// as paths below it.
inline constexpr std::string_view kFileRoute = "/v1/files/";

bool isStorableAddress(std::string_view address, AddressUse use);
// Refuses with invalid-argument ("\"<field>\" must be ...") unless storable
// or empty (no address).
void requireStorableAddress(std::string_view address, AddressUse use, std::string_view field);

}  // namespace quillmere::core::ops_support
