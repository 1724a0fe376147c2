/*
 * Loads the socket library once and binds each of its entry points to a slot by name on first use.
 * LoadAndStart opens the library and calls its start-up export, and SetStarted records that
 * success. The typed calls in the header reach BindEntry through Slot whenever their slot is
 * empty. Unload empties every slot before closing the library, lookups accept only addresses
 * inside the loaded object itself, and a static finalizer cleans up and unloads when the process
 * ends.
 */
#include "http/IdSocketBinding.h"

#include <dlfcn.h>
#include <errno.h>
#include <link.h>

#include <cstring>
#include <vector>

#include "core/Format.h"
#include "http/IdExceptions.h"
#include "platform/net/NetLibraryPath.h"

namespace yl::ws2 {

// One slot per name in kEntryNames, at the same index; null means the entry is bound on its next
// call.
std::atomic<void*> gSlots[kEntryCount];

namespace {

// Table order. The twelve names after "WSAProviderConfigChange" are the character-set-neutral
// spellings of calls listed before; they bind to the same exports.
const char* const kEntryNames[kEntryCount] = {
    "WSACleanup", "accept", "bind", "closesocket", "connect", "ioctlsocket", "getpeername", "getsockname",
    "getsockopt", "htonl", "htons", "inet_addr", "inet_ntoa", "listen", "ntohl", "ntohs", "recv",
    "recvfrom", "select", "send", "sendto", "setsockopt", "shutdown", "socket", "gethostbyaddr",
    "gethostbyname", "gethostname", "getservbyport", "getservbyname", "getprotobynumber", "getprotobyname",
    "WSASetLastError", "WSAGetLastError", "WSAIsBlocking", "WSAUnhookBlockingHook", "WSASetBlockingHook",
    "WSACancelBlockingCall", "WSAAsyncGetServByName", "WSAAsyncGetServByPort", "WSAAsyncGetProtoByName",
    "WSAAsyncGetProtoByNumber", "WSAAsyncGetHostByName", "WSAAsyncGetHostByAddr", "WSACancelAsyncRequest",
    "WSAAsyncSelect", "__WSAFDIsSet", "WSAAccept", "WSACloseEvent", "WSAConnect", "WSACreateEvent",
    "WSADuplicateSocketA", "WSADuplicateSocketW", "WSAEnumNetworkEvents", "WSAEnumProtocolsA", "WSAEnumProtocolsW",
    "WSAEventSelect", "WSAGetOverlappedResult", "WSAGetQosByName", "WSAHtonl", "WSAHtons", "WSAIoctl",
    "WSAJoinLeaf", "WSANtohl", "WSANtohs", "WSARecv", "WSARecvDisconnect", "WSARecvFrom", "WSAResetEvent",
    "WSASend", "WSASendDisconnect", "WSASendTo", "WSASetEvent", "WSASocketA", "WSASocketW", "WSAWaitForMultipleEvents",
    "WSAAddressToStringA", "WSAAddressToStringW", "WSAStringToAddressA", "WSAStringToAddressW",
    "WSALookupServiceBeginA", "WSALookupServiceBeginW", "WSALookupServiceNextA", "WSALookupServiceNextW",
    "WSALookupServiceEnd", "WSAInstallServiceClassA", "WSAInstallServiceClassW", "WSARemoveServiceClass",
    "WSAGetServiceClassInfoA", "WSAGetServiceClassInfoW", "WSAEnumNameSpaceProvidersA", "WSAEnumNameSpaceProvidersW",
    "WSAGetServiceClassNameByClassIdA", "WSAGetServiceClassNameByClassIdW", "WSASetServiceA", "WSASetServiceW",
    "WSAProviderConfigChange", "WSADuplicateSocketA", "WSAEnumProtocolsA", "WSASocketA", "WSAAddressToStringA",
    "WSAStringToAddressA", "WSALookupServiceBeginA", "WSALookupServiceNextA", "WSAInstallServiceClassA",
    "WSAGetServiceClassInfoA", "WSAEnumNameSpaceProvidersA", "WSAGetServiceClassNameByClassIdA",
    "WSASetServiceA", "TransmitFile", "AcceptEx", "GetAcceptExSockaddrs", "WSARecvEx",
};

// Non-null while a library is loaded; changed only by compare-exchange and exchange, so one handle
// wins a load and only one caller gets it to close.
std::atomic<void*> gLibrary{nullptr};
// Set by SetStarted after a successful start-up; Finalize clears it with exchange, so cleanup runs
// at most once.
std::atomic<bool> gStarted{false};

// dlsym also searches the libraries ours depends on (the C library exports many of the same
// names with other layouts); only an address inside our own object counts as found.
void* LookUpOwnExport(void* library, const char* name) {
  void* address = ::dlsym(library, name);
  if (address == nullptr) return nullptr;
  link_map* ours = nullptr;
  // The link map of the library we opened, which the owner found below must equal.
  if (::dlinfo(library, RTLD_DI_LINKMAP, &ours) != 0) return nullptr;
  Dl_info info{};
  link_map* owner = nullptr;
  // dladdr1 with RTLD_DL_LINKMAP reports the link map of the object containing the address, so a
  // symbol found in a dependency has a different owner and is refused.
  if (::dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) return nullptr;
  return owner == ours ? address : nullptr;
}

void* OpenLibrary(const std::string& title, std::string& failure) {
  std::vector<std::string> candidates = platform::net::NetLibraryCandidates(title);
  // With no candidate paths, dlopen gets the bare title and searches by its own rules.
  if (candidates.empty()) candidates.push_back(title);
  for (const std::string& path : candidates) {
    // RTLD_NOW resolves every symbol at load, so unmet dependencies fail here rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols out of the global scope.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) return handle;
    const char* text = ::dlerror();
    // Only the last candidate's error text survives into the raised error.
    failure = text != nullptr ? text : "cannot be loaded";
  }
  return nullptr;
}

const char* NotStartedText() { return "Successful WSAStartup not yet performed."; }

// Frees the library when the process ends, after calling "WSACleanup" once if it was started.
struct Finalizer {
  // Defined after gSlots, gLibrary and gStarted in this file, so it is destroyed before them and
  // Finalize still works on live atomics.
  ~Finalizer() { Finalize(); }
} gFinalizer;

}  // namespace

const char* EntryName(int index) { return index >= 0 && index < kEntryCount ? kEntryNames[index] : ""; }

int FindEntry(const std::string& name) {
  // Linear search returning the first match, so a name repeated at the end of the table, such as
  // "WSASocketA", yields its earlier index.
  for (int i = 0; i < kEntryCount; ++i)
    if (name == kEntryNames[i]) return i;
  return -1;
}

bool IsLoaded() { return gLibrary.load() != nullptr; }
bool IsBound(int index) { return gSlots[index].load() != nullptr; }
bool Started() { return gStarted.load(); }
void SetStarted() { gStarted.store(true); }

int LoadAndStart(uint16_t version, TWsaData* data, const std::string& title) {
  // A loaded library returns 0 at once, and the start-up export is not called again.
  if (IsLoaded()) return 0;
  std::string failure;
  void* handle = OpenLibrary(title, failure);
  if (handle == nullptr) {
    // An errno of zero is replaced by ENOENT, so the raised error always carries a nonzero number.
    int number = errno != 0 ? errno : ENOENT;
    throw EIdWS2StubError(Format("Error on loading Winsock2 library (%s)", title.c_str()), number, failure);
  }
  void* expected = nullptr;
  // Only one thread installs its handle; a thread that loses the race closes its own and returns 0
  // without calling the start-up.
  if (!gLibrary.compare_exchange_strong(expected, handle)) {
    ::dlclose(handle);  // another thread loaded it first
    return 0;
  }
  void* startup = LookUpOwnExport(handle, "WSAStartup");
  if (startup == nullptr)
    throw EIdWS2StubError(Format("Error on call Winsock2 library function %s", "WSAStartup"), 0, "");
  // The start-up result is returned as is; a nonzero value is left for the caller to treat as
  // failure.
  return reinterpret_cast<int (*)(uint16_t, TWsaData*)>(startup)(version, data);
}

void* BindEntry(int index) {
  const char* name = EntryName(index);
  void* library = gLibrary.load();
  // Built before the checks so both failures below share the same title.
  std::string title = Format("Error on call Winsock2 library function %s", name);
  if (library == nullptr) throw EIdWS2StubError(title, platform::net::kWsaNotInitialised, NotStartedText());
  void* address = LookUpOwnExport(library, name);
  if (address == nullptr) throw EIdWS2StubError(title, 0, "");
  // The release store pairs with the acquire load in Slot. Two threads binding the same entry at
  // once store the same address, since both look up the same name in the same handle.
  gSlots[index].store(address, std::memory_order_release);
  return address;
}

void Unload() {
  // exchange hands the handle to a single caller, so one load is closed at most once.
  void* library = gLibrary.exchange(nullptr);
  if (library == nullptr) return;
  // Slots are emptied before dlclose, so a later typed call goes to BindEntry, which raises the
  // not-started error while no library is loaded.
  for (auto& slot : gSlots) slot.store(nullptr);
  ::dlclose(library);
}

void Finalize() {
  // Cleanup must precede Unload because it is itself called through a slot and needs the library;
  // the flag is cleared first, so a second Finalize skips it.
  if (gStarted.exchange(false) && IsLoaded()) WSACleanup();
  Unload();
}

}  // namespace yl::ws2
