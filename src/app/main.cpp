#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "localisation/json_data.h"
#include "platform/io/device_language.h"

int main(int argc, char** argv) {
  std::string error;
  const auto commandLine = quibo::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!commandLine) {
    std::cerr << "quibo: " << error << "\n(quibo --help lists the options)\n";
    return 2;
  }
  if (commandLine->help) {
    std::cout << quibo::usage();
    return 0;
  }
  if (!commandLine->language.empty()) {
    // Before the first translated text: the language is chosen once.
    const auto language = quibo::parseSystemLanguage(commandLine->language);
    if (!language) {
      std::cerr << "quibo: bad value for --language: \"" << commandLine->language
                << "\" (an English name such as French, or a code such as fr or zh-TW)\n";
      return 2;
    }
    quibo::overrideDeviceLanguage(*language);
  }
  if (commandLine->translate) {
    std::cout << quibo::JsonData::getChipByID(commandLine->translateKey) << "\n";
    return 0;
  }
  quibo::Session session(*commandLine);
  if (!session.setUp()) return 2;
  return session.run();
}
