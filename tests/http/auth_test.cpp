/*
 * Tests the authentication scheme registry and the Basic scheme. Lookup in the registry ignores
 * case, and a name can be registered only once. A Basic object builds its Authorization value from
 * the user name and password and reads the realm and parameters from a Basic challenge. Its
 * NextStep sequence lasts one step, and AddAuthentication stores the credentials against a URI.
 */
#include "http/IdAuthenticationBasic.h"

#include <gtest/gtest.h>

namespace yl {
namespace {

// Lookup ignores case, and an unknown scheme gives nullptr. The class info's Create builds an
// object of the registered class.
TEST(AuthRegistry, BasicIsRegisteredFromTheStart) {
  EXPECT_EQ(FindAuthScheme("Basic"), &TIdBasicAuthentication::kClass);
  EXPECT_EQ(FindAuthScheme("bASIC"), &TIdBasicAuthentication::kClass);
  EXPECT_EQ(FindAuthScheme("Digest"), nullptr);
  std::unique_ptr<TIdAuthentication> created = FindAuthScheme("basic")->Create();
  EXPECT_NE(dynamic_cast<TIdBasicAuthentication*>(created.get()), nullptr);
}

TEST(AuthRegistry, RegisteringANameTwiceFails) {
  // Class info with a null create function, used only as a registration target and never created.
  static const TIdAuthenticationClassInfo kOther = {"TOtherAuthentication", nullptr};
  try {
    // The duplicate check ignores case, so "BASIC" collides with "Basic". The message names the
    // class that already holds the name, and the entry it holds is kept.
    RegisterAuthScheme("BASIC", &kOther);
    FAIL() << "no exception";
  } catch (const EIdAlreadyRegisteredAuthenticationMethod& e) {
    EXPECT_EQ(e.Message, "This authentication method is already registered with class name TIdBasicAuthentication.");
  }
  EXPECT_EQ(FindAuthScheme("Basic"), &TIdBasicAuthentication::kClass);

  RegisterAuthScheme("X-Test-Scheme", &kOther);
  EXPECT_EQ(FindAuthScheme("x-test-scheme"), &kOther);
  EXPECT_THROW(RegisterAuthScheme("X-Test-Scheme", &kOther), EIdAlreadyRegisteredAuthenticationMethod);
}

// The value is "Basic " followed by Base64 of the user name, a colon and the password. The second
// value is the text the Base64 test pairs with "Aladdin:open sesame". The user name is also stored
// in AuthParams. Basic takes a single step and does not need keep-alive.
TEST(TIdBasicAuthentication, AuthorizationValue) {
  TIdBasicAuthentication auth;
  EXPECT_EQ(auth.AuthorizationValue(), "Basic Og==");  // just ":"
  auth.SetUsername("Aladdin");
  auth.SetPassword("open sesame");
  EXPECT_EQ(auth.AuthorizationValue(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(auth.AuthParams.ValueOf("username"), "Aladdin");
  EXPECT_EQ(auth.StepCount(), 1);
  EXPECT_FALSE(auth.NeedsKeepAlive());
}

// The password comes back verbatim, with its leading and trailing blanks and its commas. After
// both credentials are set, AuthParams holds two entries.
TEST(TIdBasicAuthentication, CredentialsAreKeptExactly) {
  TIdBasicAuthentication auth;
  const std::string longPassword = " lead, and a long password with blanks and commas, well past one line wide ";
  auth.SetUsername("u");
  auth.SetPassword(longPassword);
  EXPECT_EQ(auth.Password(), longPassword);
  EXPECT_EQ(auth.AuthParams.Count(), 2);
}

// ReadChallenge returns the challenge line whose first word equals the scheme exactly. NextStep
// takes the realm without its quotes, while other parameters keep them.
TEST(TIdBasicAuthentication, NextStepReadsTheChallenge) {
  TIdBasicAuthentication auth;
  TStringList challenge;
  challenge.Add("Digest realm=\"d\"");
  challenge.Add("Basic realm=\"Book Store\", charset=\"UTF-8\"");
  auth.SetChallenge(challenge);
  EXPECT_EQ(auth.ReadChallenge("Basic"), "Basic realm=\"Book Store\", charset=\"UTF-8\"");
  EXPECT_EQ(auth.ReadChallenge("basic"), "");  // the scheme word is matched exactly

  // The step chosen depends on the state: with no user name it asks the program; with a name at
  // step 0 it does the request; at step 1 it fails, because Basic has one step.
  EXPECT_EQ(auth.NextStep(), wnAskTheProgram);  // no user name yet
  EXPECT_EQ(auth.Realm, "Book Store");
  EXPECT_EQ(auth.AuthParams.ValueOf("charset"), "\"UTF-8\"");

  auth.SetUsername("me");
  EXPECT_EQ(auth.NextStep(), wnDoRequest);
  // Setting the step directly stands for one attempt that has already been made.
  auth.CurrentStep = 1;
  EXPECT_EQ(auth.NextStep(), wnFail);
  auth.ResetSteps();
  EXPECT_EQ(auth.CurrentStep, 0);
}

// Realm stays empty in three cases: when no challenge was set, when the scheme word differs in
// case, and when the Basic line carries no realm.
TEST(TIdBasicAuthentication, ChallengesWithoutABasicRealm) {
  TIdBasicAuthentication none;
  EXPECT_EQ(none.ReadChallenge("Basic"), "");  // no challenge copy yet
  EXPECT_EQ(none.NextStep(), wnAskTheProgram);
  EXPECT_EQ(none.Realm, "");

  TIdBasicAuthentication lowerCase;
  TStringList challenge;
  challenge.Add("basic realm=\"x\"");
  lowerCase.SetChallenge(challenge);
  lowerCase.NextStep();
  EXPECT_EQ(lowerCase.Realm, "");

  TIdBasicAuthentication noRealm;
  challenge.Clear();
  challenge.Add("Basic charset=\"UTF-8\"");
  noRealm.SetChallenge(challenge);
  noRealm.NextStep();
  EXPECT_EQ(noRealm.Realm, "");
}

// AddAuthentication keeps the URI's parts, here host "h" and file "b.html", and the parameters as
// "Name: value" lines, Username before Password.
TEST(AddAuthentication, RemembersUriAndParameters) {
  TIdAuthenticationCollection store;
  TIdBasicAuthentication auth;
  auth.SetUsername("u");
  auth.SetPassword("p");
  const TIdURI uri("http://h:81/a/b.html?x=1");
  AddAuthentication(store, auth, uri);
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Items(0).URI.Host, "h");
  EXPECT_EQ(store.Items(0).URI.FileName, "b.html");
  EXPECT_EQ(store.Items(0).Params.Lines(), (std::vector<std::string>{"Username: u", "Password: p"}));
}

}  // namespace
}  // namespace yl
