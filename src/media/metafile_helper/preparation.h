#pragma once

#include <QGuiApplication>
#include <QRawFont>

#include <iconv.h>
#include <cstddef>
#include <memory>
#include <vector>

#include "media/metafile.h"

namespace tw::media::helper {

// Everything a decoder needs that touches files, done once in the helper before any decoder is
// forked, so that each decoder can be shut off from files before it sees its metafile: Qt on
// its offscreen platform with every installed font opened, the image format plugins loaded,
// the character conversions of the EMF library opened, and the WMF library ready with all its
// fonts. Decoders are forked copies of this state.
class Preparation {
 public:
  // `argv0`: the program name for Qt.
  explicit Preparation(char* argv0);
  ~Preparation();
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;

  // The WMF renderer; each decoder uses its own copy once.
  WmfRenderer& Wmf() { return *m_wmf; }
  // The address-space limit for a decoder: what the helper holds now plus the decoder budget.
  std::size_t AddressSpaceLimit() const { return m_address_space_limit; }

 private:
  int m_argc = 3;
  char* m_argv[4];
  std::unique_ptr<QGuiApplication> m_application;
  std::vector<QRawFont> m_fonts;
  std::vector<iconv_t> m_conversions;
  std::unique_ptr<WmfRenderer> m_wmf;
  std::size_t m_address_space_limit = 0;
};

}  // namespace tw::media::helper
