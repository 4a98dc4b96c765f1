/**
 * Shows a dropped card in its new column at once, before the live task list confirms the move.
 * The card keeps its new column until the live list shows it there or shows someone else's move,
 * or goes back as soon as the move answers `false` (refused or failed). A move that answers anything
 * else is trusted for a short grace period and then left to the live list.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Task } from '../../../core/types/task';
import type { TaskStatus } from '../../../core/vocabulary.generated';

/** How long a move that reported no refusal may wait for the live list before the board trusts the list again. */
export const MOVE_CONFIRM_GRACE_MS = 1500;

/** Moves the task; resolving to `false` means it did not move. */
export type MoveTask = (taskId: string, status: TaskStatus) => Promise<unknown> | unknown;

interface PendingMove {
  /** The status shown until the move is settled. */
  to: TaskStatus;
  /** The live status when the card was first dropped. */
  from: TaskStatus;
  /** Columns the card was dropped on before `to`, still on their way. */
  via: TaskStatus[];
  serial: number;
}

/** The live status settles the move: it reached its column, or someone else moved the task. */
function settledBy(live: Task | undefined, move: PendingMove): boolean {
  if (live === undefined || live.status === move.to) return true;
  return live.status !== move.from && !move.via.includes(live.status);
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
      if (settledBy(byId.get(id), move)) {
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
      setPending((current) => {
        // A card moved again before its earlier move arrived: that arrival must not settle this one.
        const earlier = current.get(task.id);
        const move: PendingMove =
          earlier === undefined
            ? { to, from: task.status, via: [], serial: moveSerial }
            : { to, from: earlier.from, via: [...earlier.via, earlier.to], serial: moveSerial };
        return new Map(current).set(task.id, move);
      });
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
      return move === undefined || settledBy(task, move) ? task : { ...task, status: move.to };
    });
  }, [tasks, pending]);

  return { shownTasks, move };
}
