/*
 * Credentials live as name/value lines in AuthParams: the setters write "Username" and "Password"
 * through SetValueOf, and the getters read the raw line back through ParamText. A mutex-guarded
 * registry maps scheme names to class references. The store keeps owned items, so the references
 * it hands out stay valid.
 */
#include "http/IdAuthentication.h"

#include <mutex>
#include <vector>

#include "core/Format.h"
#include "http/IdAuthenticationBasic.h"
#include "http/IdTextUtils.h"

namespace yl {

TIdAuthentication::TIdAuthentication() { AuthParams.FoldWhenSetting = false; }

void TIdAuthentication::SetUsername(std::string_view value) { AuthParams.SetValueOf("Username", value); }

void TIdAuthentication::SetPassword(std::string_view value) { AuthParams.SetValueOf("Password", value); }

std::string TIdAuthentication::ParamText(std::string_view name) const {
  const int index = AuthParams.FindName(name);
  if (index < 0) return std::string();
  const std::string& line = AuthParams.Strings(index);
  // Skips the length of the requested name plus the separator. Example: an 8-character name with a
  // 2-character separator puts the value at offset 10, and a line no longer than that gives an
  // empty string.
  const size_t skip = name.size() + AuthParams.PairSeparator.size();
  return skip < line.size() ? line.substr(skip) : std::string();
}

std::string TIdAuthentication::Username() const { return ParamText("username"); }

std::string TIdAuthentication::Password() const { return ParamText("password"); }

void TIdAuthentication::SetChallenge(const TStringList& lines) {
  // Created only once; later calls clear and refill the same list, so the pointer returned by
  // Challenge stays valid.
  if (!challenge_) challenge_ = std::make_unique<TIdHeaderList>();
  challenge_->Clear();
  for (const std::string& line : lines.Lines()) challenge_->Add(line);
}

std::string TIdAuthentication::ReadChallenge(std::string_view scheme) const {
  if (!challenge_) return std::string();
  for (const std::string& line : challenge_->Lines()) {
    // A prefix test: a line shorter than the scheme never matches, and an empty scheme matches the
    // first line.
    if (line.compare(0, scheme.size(), scheme) == 0) return line;
  }
  return std::string();
}

namespace {

struct TAuthListObject {
  std::string Name;
  TIdAuthenticationClass AuthClass;
};

struct Registry {
  // Basic is added in the constructor, so it is present before any lookup or registration.
  Registry() { Entries.push_back({"Basic", &TIdBasicAuthentication::kClass}); }
  std::mutex Lock;
  std::vector<TAuthListObject> Entries;
};

// Created on first use with "Basic" in it, freed at process exit.
Registry& AuthRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterAuthScheme(std::string_view name, TIdAuthenticationClass authClass) {
  Registry& registry = AuthRegistry();
  // The lock covers both the scan and the push, so two registrations of one name cannot both
  // succeed.
  std::lock_guard<std::mutex> lock(registry.Lock);
  for (const TAuthListObject& entry : registry.Entries) {
    if (TextIsSame(entry.Name, name)) {
      throw EIdAlreadyRegisteredAuthenticationMethod(
          Format("This authentication method is already registered with class name %s.", entry.AuthClass->ClassName));
    }
  }
  // The name is copied, so the registry owns it after the caller's view is gone.
  registry.Entries.push_back({std::string(name), authClass});
}

TIdAuthenticationClass FindAuthScheme(std::string_view name) {
  Registry& registry = AuthRegistry();
  std::lock_guard<std::mutex> lock(registry.Lock);
  for (const TAuthListObject& entry : registry.Entries) {
    if (TextIsSame(entry.Name, name)) return entry.AuthClass;
  }
  return nullptr;
}

TIdAuthenticationItem& TIdAuthenticationCollection::Add() {
  // Each item is held through its own pointer, so the returned reference survives later growth of
  // the vector.
  items_.push_back(std::make_unique<TIdAuthenticationItem>());
  return *items_.back();
}

void AddAuthentication(TIdAuthenticationCollection& store, const TIdAuthentication& authentication, const TIdURI& uri) {
  TIdAuthenticationItem& item = store.Add();
  item.URI.SetAddress(uri.FullText);
  // Copies every line, including any Authorization value the exchange stored.
  for (const std::string& line : authentication.AuthParams.Lines()) item.Params.Add(line);
}

}  // namespace yl
