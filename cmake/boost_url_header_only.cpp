// Boost.URL's compiled part for the Windows build, which has no prebuilt Boost library: its sources, once.
#include <boost/url/src.hpp>
