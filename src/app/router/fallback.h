#pragma once
// The answer to every request that matches no route: the web pages' start page, so that
// the pages' own routes ("/contract/list") load the application.
#include <string>

namespace cv::http {
class Engine;
}

namespace cv::router {

// Installs the engine's NoRoute chain. A path beginning with "/api" (a plain text test:
// "/apix" too), with `upFilesPrefix` or with `tempPicPrefix` answers 404 with the standard
// not-found body; any other path, whatever the method, answers the embedded index.html with
// 200 and "text/html; charset=utf-8" (404 when the pages lack it).
void InstallFallback(cv::http::Engine& engine, const std::string& upFilesPrefix, const std::string& tempPicPrefix);

}  // namespace cv::router
