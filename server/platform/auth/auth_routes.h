// The /v1/auth/* endpoints: decode the request, call the account service or
// Google sign-in, answer JSON (or the two HTML pages). See the interface's
// wire contract for the shapes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "account_service.h"
#include "google_sign_in.h"
#include "platform/client_address.h"
#include "platform/server.h"

namespace quillmere::auth {

// `opener_origins` lists the origins the Google pop-up may report back to
// (the interface's possible origins); `clients` tells which client address a
// request comes from, for the per-address limits. Both must outlive the
// server's routes.
void addAuthRoutes(platform::Server& server, AccountService& accounts, GoogleSignIn& google,
                   std::function<std::vector<std::string>()> opener_origins,
                   const platform::ClientAddressPolicy& clients);

}  // namespace quillmere::auth
