#pragma once
// Authentication schemes, the process-wide registry of them by name, and the store of
// authentications that worked.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "http/IdExceptions.h"
#include "http/IdHeaderList.h"
#include "http/IdURI.h"

namespace yl {

class EIdAlreadyRegisteredAuthenticationMethod : public EIdException {
public:
  using EIdException::EIdException;
};

// What the exchange does after asking a scheme.
enum TIdAuthWhatsNext { wnAskTheProgram = 0, wnDoRequest = 1, wnFail = 2 };

class TIdAuthentication {
public:
  TIdAuthentication();
  virtual ~TIdAuthentication() = default;
  TIdAuthentication(const TIdAuthentication&) = delete;
  TIdAuthentication& operator=(const TIdAuthentication&) = delete;

  virtual TIdAuthWhatsNext NextStep() = 0;
  virtual int StepCount() const { return 0; }
  virtual void SetPassword(std::string_view value);
  virtual void SetUsername(std::string_view value);
  virtual void ResetSteps() {}
  virtual std::string AuthorizationValue() = 0;
  virtual bool NeedsKeepAlive() const = 0;

  std::string Username() const;
  std::string Password() const;

  // Replaces the challenge copy with `lines` (created on first use).
  void SetChallenge(const TStringList& lines);
  // The first challenge line that begins with `scheme` (exact, case-sensitive); empty when none.
  std::string ReadChallenge(std::string_view scheme) const;
  const TIdHeaderList* Challenge() const { return challenge_.get(); }

  int CurrentStep = 0;
  // Name/value lines: "Username", "Password", the challenge's parameters, and the "Authorization"
  // value the exchange computed. Never folded, so a credential is stored exactly as given.
  TIdHeaderList AuthParams;

private:
  // The exact text after "name: " (no trimming: blanks at either end of a password count).
  std::string ParamText(std::string_view name) const;

  std::unique_ptr<TIdHeaderList> challenge_;
};

// A class reference of a scheme: its name and how to create one.
struct TIdAuthenticationClassInfo {
  const char* ClassName;
  std::unique_ptr<TIdAuthentication> (*Create)();
};
using TIdAuthenticationClass = const TIdAuthenticationClassInfo*;

// Raises EIdAlreadyRegisteredAuthenticationMethod when `name` is taken (the registry is unchanged).
// "Basic" is registered from the start.
void RegisterAuthScheme(std::string_view name, TIdAuthenticationClass authClass);
// Name matched ignoring case; nullptr when unknown.
TIdAuthenticationClass FindAuthScheme(std::string_view name);

// One authentication that worked: where, and with which parameters.
class TIdAuthenticationItem {
public:
  TIdURI URI;
  TStringList Params;
};

class TIdAuthenticationCollection {
public:
  TIdAuthenticationItem& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TIdAuthenticationItem& Items(int index) { return *items_.at(static_cast<size_t>(index)); }

private:
  std::vector<std::unique_ptr<TIdAuthenticationItem>> items_;
};

// Remembers `authentication` for `uri`: a new item with the URI's full text and a copy of the
// authentication's parameters.
void AddAuthentication(TIdAuthenticationCollection& store, const TIdAuthentication& authentication, const TIdURI& uri);

}  // namespace yl
