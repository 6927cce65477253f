#pragma once
#include <curl/curl.h>

#include <string>

namespace pm {

#define PM_CURL_FUNCTIONS(X)                                                                                  \
    X(global_init) X(version_info) X(easy_strerror) X(multi_strerror) X(url) X(url_set) X(url_get) X(url_cleanup) \
    X(free) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(multi_init) X(multi_setopt)          \
    X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) X(multi_cleanup)

// The libcurl functions the web requests call (curl_NAME as NAME), looked up when the first request
// needs them. Linked at start, libcurl would load some forty libraries (TLS, SSH, LDAP, Kerberos...)
// whose pages cost every run about 6 MB, and starting it 2 MB more, though most runs fetch nothing.
struct CurlLibrary {
#define PM_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    PM_CURL_FUNCTIONS(PM_CURL_MEMBER)
#undef PM_CURL_MEMBER
};

// Loads libcurl and starts it (curl_global_init), once per process at the first call. Null when it
// cannot, with the reason in `problem`; later calls give the same answer.
const CurlLibrary* LoadCurl(std::string& problem);

}  // namespace pm
