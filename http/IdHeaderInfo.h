/*
 * Holds the header fields of an HTTP entity, request and response as typed members, with one raw
 * line list per record. TIdEntityHeaderInfo carries the fields both kinds share.
 * TIdRequestHeaderInfo and TIdResponseHeaderInfo add their own fields and override the virtual
 * Assign, ResetFields and ReadFields, so a call through a base reference also reaches the derived
 * fields. TIdProxyConnectionInfo stands apart: it holds a proxy's server, port and credentials,
 * and writes into a header list the caller passes. No record can be copied by construction or
 * assignment, so whole records exchange field values only through Assign.
 */
#pragma once
// Typed header records. Each owns its raw lines (RawLines) and moves data between the raw and the
// typed form: WriteFields builds the lines in wire order, ReadFields fills the fields from them.
#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "http/IdAuthentication.h"
#include "http/IdHeaderList.h"

namespace yl {

// Carries the fields that requests and responses share. The setters here change only the typed
// member and leave RawLines as it is.
class TIdEntityHeaderInfo {
public:
  // Header records keep long lines whole.
  static constexpr int kRawWrapWidth = 1024;

  TIdEntityHeaderInfo();
  virtual ~TIdEntityHeaderInfo() = default;
  // Not copyable; field values move between records through Assign instead.
  TIdEntityHeaderInfo(const TIdEntityHeaderInfo&) = delete;
  TIdEntityHeaderInfo& operator=(const TIdEntityHeaderInfo&) = delete;

  // Copies the raw list and every field this record and `source` have in common.
  virtual void Assign(const TIdEntityHeaderInfo& source);
  // Virtual so that clearing or reading through a base reference also reaches the fields a derived
  // record adds.
  virtual void ResetFields();
  virtual void ReadFields();

  const std::string& CacheControl() const { return cacheControl_; }
  void SetCacheControl(std::string v) { cacheControl_ = std::move(v); }
  const std::string& Connection() const { return connection_; }
  void SetConnection(std::string v) { connection_ = std::move(v); }
  const std::string& ContentEncoding() const { return contentEncoding_; }
  void SetContentEncoding(std::string v) { contentEncoding_ = std::move(v); }
  const std::string& ContentLanguage() const { return contentLanguage_; }
  void SetContentLanguage(std::string v) { contentLanguage_ = std::move(v); }
  // -1 means none. Setting also sets ContentLengthGiven.
  int64_t ContentLength() const { return contentLength_; }
  // Example: SetContentLength(0) gives ContentLengthGiven true, and SetContentLength(-1) gives
  // false. ContentLengthGiven is also a public field, so it can be changed without the length and
  // the two can disagree.
  void SetContentLength(int64_t v) {
    contentLength_ = v;
    ContentLengthGiven = v >= 0;
  }
  // The range bounds are unsigned 32-bit, so they span 0 to 4294967295, while ContentLength is
  // 64-bit.
  uint32_t ContentRangeEnd() const { return contentRangeEnd_; }
  void SetContentRangeEnd(uint32_t v) { contentRangeEnd_ = v; }
  uint32_t ContentRangeStart() const { return contentRangeStart_; }
  void SetContentRangeStart(uint32_t v) { contentRangeStart_ = v; }
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string v) { contentType_ = std::move(v); }
  const std::string& ContentVersion() const { return contentVersion_; }
  void SetContentVersion(std::string v) { contentVersion_ = std::move(v); }
  TIdHeaderList& CustomHeaders() { return customHeaders_; }
  const TIdHeaderList& CustomHeaders() const { return customHeaders_; }
  // Copies v's lines into the record's own list, so later changes to v do not reach the record.
  void SetCustomHeaders(const TIdHeaderList& v) { CopyLines(v, customHeaders_); }
  // Dates are local date-times; 0 means none.
  TDateTime Date() const { return date_; }
  void SetDate(TDateTime v) { date_ = v; }
  TDateTime Expires() const { return expires_; }
  void SetExpires(TDateTime v) { expires_ = v; }
  TDateTime LastModified() const { return lastModified_; }
  void SetLastModified(TDateTime v) { lastModified_ = v; }
  const std::string& Pragma() const { return pragma_; }
  void SetPragma(std::string v) { pragma_ = std::move(v); }

  bool ContentLengthGiven = false;
  // With width 1024, a folded 200-character line stays whole, because FoldLine returns a line no
  // longer than the width as one piece. A list built with the default width of 78 would split it.
  TIdHeaderList RawLines{kRawWrapWidth};

protected:
  // Used by the list setters, so each record keeps its own list instead of sharing the caller's.
  static void CopyLines(const TStringList& from, TStringList& to);
  void ResetEntityFields();
  void ReadEntityFields();
  // Connection .. Pragma, in wire order.
  void WriteEntityFields();

private:
  std::string cacheControl_;
  std::string connection_;
  std::string contentEncoding_;
  std::string contentLanguage_;
  // Stays -1 until a length is set; ContentLengthGiven starts false to match.
  int64_t contentLength_ = -1;
  uint32_t contentRangeEnd_ = 0;
  uint32_t contentRangeStart_ = 0;
  std::string contentType_;
  std::string contentVersion_;
  // Built with the default wrap width of 78, unlike RawLines.
  TIdHeaderList customHeaders_;
  // Zero is the no-date mark for all three dates.
  TDateTime date_ = 0;
  TDateTime expires_ = 0;
  TDateTime lastModified_ = 0;
  std::string pragma_;
};

// Adds the client-side fields and, unlike the entity base, can rebuild RawLines itself through
// WriteFields.
class TIdRequestHeaderInfo : public TIdEntityHeaderInfo {
public:
  static constexpr const char* kDefaultAccept = "text/html, */*";
  static constexpr const char* kDefaultUserAgent = "Mozilla/3.0 (compatible; Yarrowleaf)";

  TIdRequestHeaderInfo();

  void Assign(const TIdEntityHeaderInfo& source) override;
  void ResetFields() override;
  void ReadFields() override;
  // Rebuilds RawLines in wire order (see the .cpp). No CR or LF from any field reaches a line.
  void WriteFields();

  const std::string& Accept() const { return accept_; }
  void SetAccept(std::string v) { accept_ = std::move(v); }
  const std::string& AcceptCharSet() const { return acceptCharSet_; }
  void SetAcceptCharSet(std::string v) { acceptCharSet_ = std::move(v); }
  const std::string& AcceptEncoding() const { return acceptEncoding_; }
  void SetAcceptEncoding(std::string v) { acceptEncoding_ = std::move(v); }
  const std::string& AcceptLanguage() const { return acceptLanguage_; }
  void SetAcceptLanguage(std::string v) { acceptLanguage_ = std::move(v); }
  bool BasicAuthentication() const { return basicAuthentication_; }
  void SetBasicAuthentication(bool v) { basicAuthentication_ = v; }
  const std::string& Host() const { return host_; }
  void SetHost(std::string v) { host_ = std::move(v); }
  const std::string& From() const { return from_; }
  void SetFrom(std::string v) { from_ = std::move(v); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string v) { password_ = std::move(v); }
  const std::string& Referer() const { return referer_; }
  void SetReferer(std::string v) { referer_ = std::move(v); }
  const std::string& UserAgent() const { return userAgent_; }
  void SetUserAgent(std::string v) { userAgent_ = std::move(v); }
  const std::string& Username() const { return username_; }
  void SetUsername(std::string v) { username_ = std::move(v); }
  // A field of its own, separate from the entity Connection value; the response record keeps
  // another one of its own.
  const std::string& ProxyConnection() const { return proxyConnection_; }
  void SetProxyConnection(std::string v) { proxyConnection_ = std::move(v); }

  // Owned by the record.
  TIdAuthentication* Authentication() const { return authentication_.get(); }
  // Takes ownership and destroys the previous object; passing nullptr just drops it.
  void SetAuthentication(std::unique_ptr<TIdAuthentication> v) { authentication_ = std::move(v); }

private:
  std::string accept_;
  std::string acceptCharSet_;
  std::string acceptEncoding_;
  std::string acceptLanguage_;
  bool basicAuthentication_ = false;
  std::string host_;
  std::string from_;
  std::string password_;
  std::string referer_;
  std::string userAgent_;
  std::string username_;
  std::string proxyConnection_;
  std::unique_ptr<TIdAuthentication> authentication_;
};

// Adds the server-side fields, including two lists that collect authentication challenge values.
class TIdResponseHeaderInfo : public TIdEntityHeaderInfo {
public:
  TIdResponseHeaderInfo();

  void Assign(const TIdEntityHeaderInfo& source) override;
  void ResetFields() override;
  // Raises EConvertError when a "Content-Range" start or end is not a decimal number.
  void ReadFields() override;

  const std::string& Location() const { return location_; }
  void SetLocation(std::string v) { location_ = std::move(v); }
  const std::string& Server() const { return server_; }
  void SetServer(std::string v) { server_ = std::move(v); }
  const std::string& ProxyConnection() const { return proxyConnection_; }
  void SetProxyConnection(std::string v) { proxyConnection_ = std::move(v); }
  // The values of every such header, in order; assigning copies.
  const TIdHeaderList& ProxyAuthenticate() const { return proxyAuthenticate_; }
  void SetProxyAuthenticate(const TStringList& v) { CopyLines(v, proxyAuthenticate_); }
  const TIdHeaderList& WWWAuthenticate() const { return wwwAuthenticate_; }
  void SetWWWAuthenticate(const TStringList& v) { CopyLines(v, wwwAuthenticate_); }

private:
  std::string location_;
  std::string server_;
  std::string proxyConnection_;
  // Both challenge lists use the default wrap width of 78.
  TIdHeaderList proxyAuthenticate_;
  TIdHeaderList wwwAuthenticate_;
};

// Not derived from the entity record. It holds only proxy settings and touches a header list only
// when WriteProxyLines is given one.
class TIdProxyConnectionInfo {
public:
  // Calls ResetFields, so a new object starts from the same state a reset gives, on top of the
  // member initializers.
  TIdProxyConnectionInfo() { ResetFields(); }
  TIdProxyConnectionInfo(const TIdProxyConnectionInfo&) = delete;
  TIdProxyConnectionInfo& operator=(const TIdProxyConnectionInfo&) = delete;

  void Assign(const TIdProxyConnectionInfo& source);
  void ResetFields();
  // Adds the "Proxy-Authorization" line to `lines` (see the .cpp).
  void WriteProxyLines(TIdHeaderList& lines);

  bool BasicAuthentication() const { return basicAuthentication_; }
  void SetBasicAuthentication(bool v) { basicAuthentication_ = v; }
  const std::string& ProxyPassword() const { return proxyPassword_; }
  void SetProxyPassword(std::string v) { proxyPassword_ = std::move(v); }
  int ProxyPort() const { return proxyPort_; }
  // A different port or server (ignoring case) drops the authentication object.
  void SetProxyPort(int v);
  const std::string& ProxyServer() const { return proxyServer_; }
  void SetProxyServer(std::string v);
  const std::string& ProxyUsername() const { return proxyUsername_; }
  void SetProxyUsername(std::string v) { proxyUsername_ = std::move(v); }

  // The raw pointer stays owned here and is invalid after SetAuthentication replaces the object or
  // the record is destroyed.
  TIdAuthentication* Authentication() const { return authentication_.get(); }
  void SetAuthentication(std::unique_ptr<TIdAuthentication> v) { authentication_ = std::move(v); }

private:
  bool basicAuthentication_ = false;
  std::string proxyPassword_;
  int proxyPort_ = 0;
  std::string proxyServer_;
  std::string proxyUsername_;
  std::unique_ptr<TIdAuthentication> authentication_;
};

}  // namespace yl
