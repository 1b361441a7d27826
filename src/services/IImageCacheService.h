#pragma once

// The image cache as the screen manager drives it: made once the device exists, one request served per
// frame on the render thread, released after the render thread stops and before the device goes.
class IImageCacheService {
public:
    virtual ~IImageCacheService() = default;
    // Main thread, after the device is made: the decoding region and the textures; false when either
    // cannot be had.
    virtual bool StartForDevice() = 0;
    // Render thread, once per frame before drawing: true when a request was served.
    virtual bool ServeOneRequest() = 0;
    // Main thread, render thread stopped: textures and region released (nothing when not started).
    virtual void ReleaseForDevice() = 0;
};
