#pragma once
// Basic authentication: "Basic " and the Base64 form of user name, ":" and password.
#include "http/IdAuthentication.h"

namespace yl {

class TIdBasicAuthentication : public TIdAuthentication {
public:
  static const TIdAuthenticationClassInfo kClass;

  // Parses the "Basic" challenge's parameters into AuthParams and Realm, then answers by the
  // user name: send the request when there is one, else ask the program; at step 1, fail.
  TIdAuthWhatsNext NextStep() override;
  int StepCount() const override { return 1; }
  void ResetSteps() override { CurrentStep = 0; }
  std::string AuthorizationValue() override;
  bool NeedsKeepAlive() const override { return false; }

  std::string Realm;
};

}  // namespace yl
