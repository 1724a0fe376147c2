/*
 * Moves header fields between typed members and the raw header lines for entities, requests,
 * responses and proxy settings. The Read methods fill the members from RawLines after a head is
 * read, the Write methods rebuild RawLines from the members before sending, and the Reset methods
 * restore defaults. Assign copies member by member; the request and response forms first copy the
 * entity part and then their own fields only when the source is of their kind. Basic credentials
 * become an authentication object when lines are first written, and changing the proxy server or
 * port drops that object.
 */
#include "http/IdHeaderInfo.h"

#include "core/Convert.h"
#include "http/IdAuthenticationBasic.h"
#include "http/IdDateTime.h"
#include "http/IdTextUtils.h"
#include "platform/sys/LocalTime.h"

namespace yl {
namespace {

// The largest unsigned 32-bit value, the range bound for byte positions.
constexpr int64_t kCardinalMax = 4294967295;
constexpr const char* kContentTypeDefault = "text/html";

// An empty field writes nothing (and so leaves a custom line of the same name alone).
void SetIfGiven(TIdHeaderList& lines, std::string_view name, const std::string& value) {
  if (!value.empty()) lines.SetValueOf(name, value);
}

void SetDateValue(TIdHeaderList& lines, std::string_view name, TDateTime value) {
  // A zero date counts as unset and writes nothing.
  if (value != 0) lines.SetValueOf(name, DateTimeToInternetStr(value));
}

uint32_t CardinalOrZero(std::string_view text) {
  int64_t v = 0;
  // Text that is no number or lies outside 0 to 4294967295 gives 0, e.g. "-1" gives 0, which the
  // range writer treats as not given.
  return TryStrToDecimal(text, v) && v >= 0 && v <= kCardinalMax ? static_cast<uint32_t>(v) : 0;
}

}  // namespace

// ---- entity ----

TIdEntityHeaderInfo::TIdEntityHeaderInfo() { ResetEntityFields(); }

void TIdEntityHeaderInfo::CopyLines(const TStringList& from, TStringList& to) {
  // Without this guard, clearing `to` would also erase the source.
  if (&from == &to) return;
  to.Clear();
  for (const std::string& line : from.Lines()) to.Add(line);
}

void TIdEntityHeaderInfo::Assign(const TIdEntityHeaderInfo& source) {
  if (&source == this) return;
  CopyLines(source.RawLines, RawLines);
  cacheControl_ = source.cacheControl_;
  connection_ = source.connection_;
  contentEncoding_ = source.contentEncoding_;
  contentLanguage_ = source.contentLanguage_;
  contentLength_ = source.contentLength_;
  ContentLengthGiven = source.ContentLengthGiven;
  contentRangeEnd_ = source.contentRangeEnd_;
  contentRangeStart_ = source.contentRangeStart_;
  contentType_ = source.contentType_;
  contentVersion_ = source.contentVersion_;
  CopyLines(source.customHeaders_, customHeaders_);
  date_ = source.date_;
  expires_ = source.expires_;
  lastModified_ = source.lastModified_;
  pragma_ = source.pragma_;
}

void TIdEntityHeaderInfo::ResetFields() { ResetEntityFields(); }

void TIdEntityHeaderInfo::ResetEntityFields() {
  // CacheControl and Pragma deliberately keep their values across resets.
  connection_.clear();
  contentVersion_.clear();
  contentEncoding_.clear();
  contentLanguage_.clear();
  // After a reset the type is "text/html", not empty, so WriteEntityFields sends it unless it is
  // changed.
  contentType_ = kContentTypeDefault;
  // -1 marks no length: WriteEntityFields writes Content-Length only for 0 or more.
  SetContentLength(-1);
  contentRangeStart_ = 0;
  contentRangeEnd_ = 0;
  date_ = 0;
  expires_ = 0;
  lastModified_ = 0;
  // The custom header lines are not cleared here and survive a reset.
  RawLines.Clear();
}

void TIdEntityHeaderInfo::ReadFields() { ReadEntityFields(); }

void TIdEntityHeaderInfo::ReadEntityFields() {
  connection_ = RawLines.ValueOf("Connection");
  contentVersion_ = RawLines.ValueOf("Content-Version");
  contentEncoding_ = RawLines.ValueOf("Content-Encoding");
  contentLanguage_ = RawLines.ValueOf("Content-Language");
  contentType_ = RawLines.ValueOf("Content-Type");
  // A missing or non-numeric Content-Length gives -1.
  SetContentLength(StrToDecimalDef(Trim(RawLines.ValueOf("Content-Length")), -1));
  if (contentLength_ < -1) SetContentLength(-1);  // a negative length is no length
  date_ = GMTToLocalDateTime(RawLines.ValueOf("Date"));
  lastModified_ = GMTToLocalDateTime(RawLines.ValueOf("Last-Modified"));

  // "Expires" may be a number of seconds from now instead of a date.
  const std::string expires = RawLines.ValueOf("Expires");
  int64_t seconds = 0;
  // "Expires: 3600" becomes one hour from now and "Expires: 0" now; "-1" and any date text go to
  // the date parse instead.
  if (TryStrToDecimal(expires, seconds) && seconds != -1) {
    expires_ = platform::NowLocal() + static_cast<double>(seconds) / kSecondsPerDay;
  } else {
    expires_ = GMTToLocalDateTime(expires);
  }
  pragma_ = RawLines.ValueOf("Pragma");
}

void TIdEntityHeaderInfo::WriteEntityFields() {
  SetIfGiven(RawLines, "Connection", connection_);
  SetIfGiven(RawLines, "Content-Version", contentVersion_);
  SetIfGiven(RawLines, "Content-Encoding", contentEncoding_);
  SetIfGiven(RawLines, "Content-Language", contentLanguage_);
  SetIfGiven(RawLines, "Content-Type", contentType_);
  // A length of 0 writes "Content-Length: 0"; -1 writes nothing.
  if (contentLength_ >= 0) SetIfGiven(RawLines, "Content-Length", IntToStr(contentLength_));
  SetIfGiven(RawLines, "Cache-control", cacheControl_);
  SetDateValue(RawLines, "Date", date_);
  SetDateValue(RawLines, "Expires", expires_);
  SetIfGiven(RawLines, "Pragma", pragma_);
}

// ---- request ----

TIdRequestHeaderInfo::TIdRequestHeaderInfo() { ResetFields(); }

void TIdRequestHeaderInfo::Assign(const TIdEntityHeaderInfo& source) {
  TIdEntityHeaderInfo::Assign(source);
  const auto* request = dynamic_cast<const TIdRequestHeaderInfo*>(&source);
  // A plain entity source copies only the entity fields; the request fields keep their values.
  if (request == nullptr || request == this) return;
  accept_ = request->accept_;
  acceptCharSet_ = request->acceptCharSet_;
  acceptEncoding_ = request->acceptEncoding_;
  acceptLanguage_ = request->acceptLanguage_;
  basicAuthentication_ = request->basicAuthentication_;
  host_ = request->host_;
  from_ = request->from_;
  password_ = request->password_;
  referer_ = request->referer_;
  userAgent_ = request->userAgent_;
  username_ = request->username_;
  proxyConnection_ = request->proxyConnection_;
}

void TIdRequestHeaderInfo::ResetFields() {
  // Only these four fields get defaults; the encodings, languages, Host, From, Referer,
  // credentials and Proxy-Connection keep their values across a reset.
  accept_ = kDefaultAccept;
  acceptCharSet_.clear();
  userAgent_ = kDefaultUserAgent;
  basicAuthentication_ = false;
  ResetEntityFields();
}

void TIdRequestHeaderInfo::ReadFields() {
  accept_ = RawLines.ValueOf("Accept");
  acceptCharSet_ = RawLines.ValueOf("Accept-Charset");
  acceptEncoding_ = RawLines.ValueOf("Accept-Encoding");
  acceptLanguage_ = RawLines.ValueOf("Accept-Language");
  host_ = RawLines.ValueOf("Host");
  from_ = RawLines.ValueOf("From");
  referer_ = RawLines.ValueOf("Referer");
  userAgent_ = RawLines.ValueOf("User-Agent");
  // "Range: bytes=100-199" gives start 100 and end 199; "bytes=100-" gives end 0.
  if (RawLines.FindName("Range") >= 0) {
    std::string range = RawLines.ValueOf("Range");
    Fetch(range, "=");
    SetContentRangeStart(CardinalOrZero(Fetch(range, "-")));
    SetContentRangeEnd(CardinalOrZero(Fetch(range, " ")));
  }
  ReadEntityFields();
}

// Wire order: the entity lines, the custom lines, the request lines, "Range", "Authorization".
// A request line whose name a custom line already uses replaces that custom line in its place.
void TIdRequestHeaderInfo::WriteFields() {
  // Cleared first, so lines read or written for an earlier request never go out again.
  RawLines.Clear();
  WriteEntityFields();
  for (const std::string& line : CustomHeaders().Lines()) {
    // Each custom line stays one line: an embedded break cannot start a header of its own, and a
    // blank line would end the header block early, so such lines are not sent.
    std::string safe = WithoutLineBreaks(line);
    if (!Trim(safe).empty()) RawLines.Add(std::move(safe));
  }
  SetIfGiven(RawLines, "Proxy-Connection", proxyConnection_);
  SetIfGiven(RawLines, "Host", host_);
  SetIfGiven(RawLines, "Accept", accept_);
  SetIfGiven(RawLines, "Accept-Charset", acceptCharSet_);
  SetIfGiven(RawLines, "Accept-Encoding", acceptEncoding_);
  SetIfGiven(RawLines, "Accept-Language", acceptLanguage_);
  SetIfGiven(RawLines, "From", from_);
  SetIfGiven(RawLines, "Referer", referer_);
  SetIfGiven(RawLines, "User-Agent", userAgent_);
  // The request's LastModified date is sent as If-Modified-Since; zero sends none.
  SetDateValue(RawLines, "If-Modified-Since", LastModified());

  // Both zero means no range; start 500 alone gives "bytes=500-", end 499 alone "bytes=0-499".
  if (ContentRangeStart() != 0 || ContentRangeEnd() != 0) {
    std::string range = "bytes=" + IntToStr(ContentRangeStart()) + "-";
    if (ContentRangeEnd() != 0) range += IntToStr(ContentRangeEnd());
    RawLines.SetValueOf("Range", range);
  }

  // The object takes the username and password once, when first built; later changes to them do
  // not reach it while it exists.
  if (!authentication_ && basicAuthentication_) {
    authentication_ = std::make_unique<TIdBasicAuthentication>();
    authentication_->SetUsername(username_);
    authentication_->SetPassword(password_);
  }
  // An empty authorization value writes no line.
  if (authentication_) SetIfGiven(RawLines, "Authorization", authentication_->AuthorizationValue());
}

// ---- response ----

TIdResponseHeaderInfo::TIdResponseHeaderInfo() { ResetFields(); }

void TIdResponseHeaderInfo::Assign(const TIdEntityHeaderInfo& source) {
  TIdEntityHeaderInfo::Assign(source);
  const auto* response = dynamic_cast<const TIdResponseHeaderInfo*>(&source);
  // As for requests: a plain entity source leaves the response fields unchanged.
  if (response == nullptr || response == this) return;
  location_ = response->location_;
  server_ = response->server_;
  proxyConnection_ = response->proxyConnection_;
  CopyLines(response->proxyAuthenticate_, proxyAuthenticate_);
  CopyLines(response->wwwAuthenticate_, wwwAuthenticate_);
}

void TIdResponseHeaderInfo::ResetFields() {
  ResetEntityFields();
  location_.clear();
  server_.clear();
  proxyAuthenticate_.Clear();
  wwwAuthenticate_.Clear();
}

void TIdResponseHeaderInfo::ReadFields() {
  location_ = RawLines.ValueOf("Location");
  server_ = RawLines.ValueOf("Server");
  proxyConnection_ = RawLines.ValueOf("Proxy-Connection");
  if (RawLines.FindName("Content-Range") >= 0) {
    // "bytes 0-499/1234": the unit, then start "-" end "/" length.
    std::string range = RawLines.ValueOf("Content-Range");
    // Drops the unit; then "0-499/1234" gives start 0 and end 499, and the total length is not
    // kept.
    Fetch(range, " ");
    SetContentRangeStart(static_cast<uint32_t>(StrToDecimal32(Fetch(range, "-"), 0, kCardinalMax)));
    SetContentRangeEnd(static_cast<uint32_t>(StrToDecimal32(Fetch(range, "/"), 0, kCardinalMax)));
  }
  // Cleared first so a previous answer's challenges do not remain; each field of the name adds one
  // entry.
  wwwAuthenticate_.Clear();
  RawLines.CollectValues("WWW-Authenticate", &wwwAuthenticate_);
  proxyAuthenticate_.Clear();
  RawLines.CollectValues("Proxy-Authenticate", &proxyAuthenticate_);
  ReadEntityFields();
}

// ---- proxy settings ----

void TIdProxyConnectionInfo::Assign(const TIdProxyConnectionInfo& source) {
  if (&source == this) return;
  basicAuthentication_ = source.basicAuthentication_;
  proxyPassword_ = source.proxyPassword_;
  // The setters are used so a different port or server drops the current authentication object.
  SetProxyPort(source.proxyPort_);
  SetProxyServer(source.proxyServer_);
  proxyUsername_ = source.proxyUsername_;
}

// basicAuthentication_ and the authentication object are left as they are.
void TIdProxyConnectionInfo::ResetFields() {
  proxyServer_.clear();
  proxyUsername_.clear();
  proxyPassword_.clear();
  proxyPort_ = 0;
}

void TIdProxyConnectionInfo::SetProxyPort(int v) {
  // A new port discards the object, so the next WriteProxyLines builds a fresh one from the stored
  // credentials or writes none.
  if (v != proxyPort_) authentication_.reset();
  proxyPort_ = v;
}

void TIdProxyConnectionInfo::SetProxyServer(std::string v) {
  // The server names are compared regardless of letter case, so "Proxy" and "proxy" keep the
  // object.
  if (!TextIsSame(v, proxyServer_)) authentication_.reset();
  proxyServer_ = std::move(v);
}

void TIdProxyConnectionInfo::WriteProxyLines(TIdHeaderList& lines) {
  // Built lazily, as for requests, from the proxy username and password of that moment.
  if (!authentication_ && basicAuthentication_) {
    authentication_ = std::make_unique<TIdBasicAuthentication>();
    authentication_->SetUsername(proxyUsername_);
    authentication_->SetPassword(proxyPassword_);
  }
  if (authentication_) SetIfGiven(lines, "Proxy-Authorization", authentication_->AuthorizationValue());
}

}  // namespace yl
