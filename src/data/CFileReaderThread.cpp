/*
 * Runs one read at a time on a second thread, handed over through two events: Request clears idle
 * and sets wake, Main does the read and sets idle again, and WaitUntilIdle collects the result.
 * Start must have succeeded before a Request, or no worker is there to set idle again.
 */
#include "data/CFileReaderThread.h"

#include "data/CFileReader.h"

bool CFileReaderThread::Start() {
    if (m_thread != nullptr)
        return true;
    // An earlier Stop left this true; a new worker would end at its first wake.
    m_quit = false;
    m_idle.Set();
    m_thread = platform::Thread::CreateSuspended(&CFileReaderThread::Main, this, STACK_SIZE);
    if (m_thread == nullptr)
        return false;
    m_thread->SetPriority(platform::Thread::PRIORITY_BELOW_NORMAL);
    m_thread->Resume();
    return true;
}

void CFileReaderThread::Stop() {
    if (m_thread == nullptr)
        return;
    m_idle.Wait();
    // Set before the wake, or the worker could take it for a request and repeat its last read.
    m_quit = true;
    m_wake.Set();
    m_thread->Wait(platform::INFINITE_WAIT);
    m_thread.reset();
}

void CFileReaderThread::Request(CFileReader* reader, void* destination, uint64_t offset, uint64_t size) {
    m_idle.Reset();
    m_reader = reader;
    m_destination = destination;
    m_offset = offset;
    m_size = size;
    m_result = false;
    m_wake.Set();
}

bool CFileReaderThread::WaitUntilIdle() {
    m_idle.Wait();
    return m_result;
}

uint32_t CFileReaderThread::Main(void* self) {
    auto* worker = static_cast<CFileReaderThread*>(self);
    platform::Thread::SetCurrentThreadName("FileReader");
    for (;;) {
        worker->m_wake.Wait();
        if (worker->m_quit)
            break;
        worker->m_result = worker->m_reader != nullptr &&
                           worker->m_reader->Read(worker->m_destination, worker->m_offset, worker->m_size);
        worker->m_idle.Set();
    }
    return 0;
}
