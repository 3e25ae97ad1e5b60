#pragma once

/** The ids of the 33 host parameters, in registration order (the order hosts
    see them in).

    The ids are persisted keys: hosts store automation under them and state
    blobs and preset files store values under them, so each is spelt exactly
    as it has always been, odd spellings ("startTimdID") and mixed case
    ("StartTimeMsID") included. The parameter table builds its records from
    these and the editor names the parameters of its controls with them, so
    no id is spelt twice. */
namespace ParamIds
{
    inline constexpr const char* power = "power";
    inline constexpr const char* colorID = "colorID";
    inline constexpr const char* lightModeID = "lightModeID";
    inline constexpr const char* helpModeID = "helpModeID";
    inline constexpr const char* host_bypass = "host_bypass";
    inline constexpr const char* resolution = "resolution";
    inline constexpr const char* startTimdID = "startTimdID";
    inline constexpr const char* StartTimeMsID = "StartTimeMsID";
    inline constexpr const char* startTimeSync = "startTimeSync";
    inline constexpr const char* endTimdID = "endTimdID";
    inline constexpr const char* EndTimeMsID = "EndTimeMsID";
    inline constexpr const char* endTimeSync = "endTimeSync";
    inline constexpr const char* freeze = "freeze";
    inline constexpr const char* size = "size";
    inline constexpr const char* loCut = "loCut";
    inline constexpr const char* hiCut = "hiCut";
    inline constexpr const char* spark = "spark";
    inline constexpr const char* gateThreshold = "gateThreshold";
    inline constexpr const char* gateRelease = "gateRelease";
    inline constexpr const char* tilt_eq = "tilt_eq";
    inline constexpr const char* tilt_trans = "tilt_trans";
    inline constexpr const char* cleanSidesParam = "cleanSidesParam";
    inline constexpr const char* filterCurve = "filterCurve";
    inline constexpr const char* shimmerPower = "shimmerPower";
    inline constexpr const char* shimmerFreq = "shimmerFreq";
    inline constexpr const char* shimmerMultiplier = "shimmerMultiplier";
    inline constexpr const char* width = "width";
    inline constexpr const char* ducker = "ducker";
    inline constexpr const char* duckerEasy = "duckerEasy";
    inline constexpr const char* reverse = "reverse";
    inline constexpr const char* dryWet = "dryWet";
    inline constexpr const char* wetLock = "wetLock";
    inline constexpr const char* modDepth = "modDepth";
}
