// The illustrated characters drawn at GET /8.x/avataaars/svg?seed=...: a
// head-and-shoulders figure in flat vector shapes, the same drawing for the
// same seed every time. The ten profile-page choices ("Scientist", "Doctor",
// "Construction-Worker", "Engineer", "Farmer", "Homemaker", "Police",
// "Military", "Artist", "Musician") wear their trade's outfit and carry its
// prop; any other seed gets a combination of face, hair and clothes picked
// from the seed's hash.
//
// Thread-safety: pure function.
#pragma once

#include <string>
#include <string_view>

namespace quillmere::core {

std::string drawCharacter(std::string_view seed);

}  // namespace quillmere::core
