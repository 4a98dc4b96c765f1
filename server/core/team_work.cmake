# Tasks, notifications and proposals, experience points, idea discussion and
# resources, and the push queue (server/notify).
target_sources(quillmere_backend PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/discussion/comments_and_chat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/discussion/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/experience/experience.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications/collaboration_proposals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications/notification_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks/task_assignment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks/task_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks/task_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../notify/push_queue.cpp
)
