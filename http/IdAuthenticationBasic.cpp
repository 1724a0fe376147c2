/*
 * Builds the Basic scheme's Authorization value and reads a Basic challenge to pick the next step.
 * NextStep fills AuthParams and Realm from the challenge. AuthorizationValue encodes the user name
 * and password with the MIME encoder.
 */
#include "http/IdAuthenticationBasic.h"

#include "http/IdCoderMIME.h"
#include "http/IdTextUtils.h"

namespace yl {

const TIdAuthenticationClassInfo TIdBasicAuthentication::kClass = {
    "TIdBasicAuthentication", []() -> std::unique_ptr<TIdAuthentication> { return std::make_unique<TIdBasicAuthentication>(); }};

std::string TIdBasicAuthentication::AuthorizationValue() {
  // With user "a" and password "b", the text "a:b" is three bytes, so it encodes to four Base64
  // characters with no fill.
  return "Basic " + EncodeWith(&TIdEncoderMIME::Create, Username() + ":" + Password());
}

TIdAuthWhatsNext TIdBasicAuthentication::NextStep() {
  std::string rest = ReadChallenge("Basic");
  Fetch(rest, " ");  // the scheme word
  const std::string separator = AuthParams.PairSeparator;
  while (!rest.empty()) {
    std::string parameter = Fetch(rest, ", ");
    const size_t equals = parameter.find('=');
    // Only the first '=' becomes the pair separator, so any later '=' stays in the value.
    if (equals != std::string::npos) parameter.replace(equals, 1, separator);
    AuthParams.Add(WithoutLineBreaks(parameter));
  }
  const std::string realm = AuthParams.ValueOf("realm");
  // This drops the first and last character, so "\"home\"" gives home. A value shorter than 2
  // gives an empty Realm.
  Realm = realm.size() >= 2 ? realm.substr(1, realm.size() - 2) : std::string();

  switch (CurrentStep) {
    case 0:
      return Username().empty() ? wnAskTheProgram : wnDoRequest;
    default:
      // Step 1 fails; later steps are never reached by a one-step scheme, and fail as well.
      return wnFail;
  }
}

}  // namespace yl
