#pragma once

// The maker's texts shown by the splash and the about box.
namespace app {

inline constexpr char kMakerName[] = "Brannock Meadow Instruments Ltd.";
inline constexpr char kMakerWeb[] = "www.brannock-meadow.example";
inline constexpr char kLegalNotice[] =
    "Copyright \u00a9 2011-2026 Brannock Meadow Instruments Ltd. All rights reserved.";
inline constexpr char kDisclaimer[] =
    "Warning: ...  This meter is a biofeedback instrument, not a medical device. It does not "
    "diagnose, treat or prevent any illness or condition. Its readings are no substitute for the "
    "advice of a qualified health professional.";

}  // namespace app
