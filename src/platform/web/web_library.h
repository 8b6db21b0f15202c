/*
 * Declares the C functions through which the C++ side reaches the page: fetch transfers, addressed
 * by the id that quibo_fetch_start returns, and single browser actions. C linkage keeps their
 * names unmangled, so the JavaScript library can supply them by name.
 */
#pragma once

// The functions of web_library.js, the page's side of the browser platform.
extern "C" {
int quibo_fetch_start(const char* url, const char* method, const char* headers, const void* body, double bodySize,
                      double maxBytes);
int quibo_fetch_state(int id);
int quibo_fetch_status(int id);
double quibo_fetch_size(int id);
double quibo_fetch_announced(int id);
int quibo_fetch_refused(int id);
void quibo_fetch_copy(int id, void* destination);
// The caller frees the returned text with std::free, as with quibo_fetch_headers and
// quibo_web_prompt.
char* quibo_fetch_error(int id);
char* quibo_fetch_headers(int id);
void quibo_fetch_release(int id);

int quibo_web_online();
void quibo_web_open_url(const char* url);
void quibo_web_offer_update();
void quibo_web_keep_screen_on(int on);
void quibo_web_share(const char* text, const char* path, const char* mimeType);
void quibo_web_ask_notifications();
int quibo_web_notify(const char* title, const char* text);
char* quibo_web_prompt(const char* question, const char* initial);
}
