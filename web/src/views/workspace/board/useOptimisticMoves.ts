/**
 * Shows a dropped card in its new column at once, before the live task list confirms the move.
 * The card keeps its new column until the live list delivers a change of the task's status, or
 * goes back as soon as the move answers `false` (refused or failed). A move that answers anything
 * else is trusted for a short grace period and then left to the live list.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Task } from '../../../core/types/task';
import type { TaskStatus } from '../../../core/vocabulary.generated';

/** How long a move that reported no refusal may wait for the live list before the board trusts the list again. */
export const MOVE_CONFIRM_GRACE_MS = 3000;

/** Moves the task; resolving to `false` means it did not move. */
export type MoveTask = (taskId: string, status: TaskStatus) => Promise<unknown> | unknown;

interface PendingMove {
  /** The status shown until the move is settled. */
  to: TaskStatus;
  /** The live status when the card was dropped. */
  from: TaskStatus;
  serial: number;
}

export function useOptimisticMoves(tasks: Task[], moveTask: MoveTask) {
  const [pending, setPending] = useState<ReadonlyMap<string, PendingMove>>(() => new Map());
  const serial = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const running = timers.current;
    return () => {
      for (const timer of running) clearTimeout(timer);
      running.clear();
    };
  }, []);

  // A delivered status change (ours or anyone's) ends the wait: the live list wins.
  useEffect(() => {
    if (pending.size === 0) return;
    const byId = new Map(tasks.map((task) => [task.id, task]));
    let changed = false;
    const next = new Map(pending);
    for (const [id, move] of pending) {
      const live = byId.get(id);
      if (live === undefined || live.status !== move.from) {
        next.delete(id);
        changed = true;
      }
    }
    if (changed) setPending(next);
  }, [tasks, pending]);

  const settle = useCallback((taskId: string, moveSerial: number) => {
    setPending((current) => {
      if (current.get(taskId)?.serial !== moveSerial) return current;
      const next = new Map(current);
      next.delete(taskId);
      return next;
    });
  }, []);

  const move = useCallback(
    (task: Task, to: TaskStatus) => {
      serial.current += 1;
      const moveSerial = serial.current;
      setPending((current) => new Map(current).set(task.id, { to, from: task.status, serial: moveSerial }));
      Promise.resolve()
        .then(() => moveTask(task.id, to))
        .then(
          (answer) => answer !== false,
          () => false,
        )
        .then((accepted) => {
          if (!accepted) {
            settle(task.id, moveSerial);
            return;
          }
          const timer = setTimeout(() => {
            timers.current.delete(timer);
            settle(task.id, moveSerial);
          }, MOVE_CONFIRM_GRACE_MS);
          timers.current.add(timer);
        });
    },
    [moveTask, settle],
  );

  const shownTasks = useMemo(() => {
    if (pending.size === 0) return tasks;
    return tasks.map((task) => {
      const move = pending.get(task.id);
      return move === undefined || move.from !== task.status ? task : { ...task, status: move.to };
    });
  }, [tasks, pending]);

  return { shownTasks, move };
}
