/** The idea page's four confirmations, all with the red confirm button. */
import { ConfirmModal } from '../../frame/ConfirmModal';
import type { Confirmation } from './useIdeaActions';

export interface IdeaConfirmationsProps {
  open: Confirmation | null;
  busy: Confirmation | null;
  onClose: () => void;
  onConfirm: (which: Confirmation) => void;
}

const TEXTS: Record<Confirmation, { title: string; message: string; confirmText: string; showsProgress: boolean }> = {
  archive: {
    title: 'Archive Idea',
    message: 'Are you sure you want to archive this idea?',
    confirmText: 'Confirm Archive',
    showsProgress: false,
  },
  report: {
    title: 'Report Idea',
    message: 'Report this idea as spam or inappropriate?',
    confirmText: 'Confirm Report',
    showsProgress: true,
  },
  leave: {
    title: 'Leave Idea',
    message:
      'Are you sure you want to leave this idea? Your tasks will be unassigned, but your messages and votes will be kept. You can rejoin later if the idea is open to join.',
    confirmText: 'Yes, Leave Idea',
    showsProgress: true,
  },
  delete: {
    title: 'Permanently Delete Idea',
    message:
      'Are you sure you want to permanently delete this idea? This action will remove the idea and all its associated tasks, comments, resources, and chat history. This cannot be undone.',
    confirmText: 'Yes, Delete Forever',
    showsProgress: true,
  },
};

export function IdeaConfirmations({ open, busy, onClose, onConfirm }: IdeaConfirmationsProps) {
  return (
    <>
      {(Object.keys(TEXTS) as Confirmation[]).map((which) => {
        const text = TEXTS[which];
        return (
          <ConfirmModal
            key={which}
            isOpen={open === which}
            onClose={onClose}
            onConfirm={() => onConfirm(which)}
            title={text.title}
            message={text.message}
            confirmText={text.confirmText}
            confirmColor="red"
            isActionLoading={text.showsProgress && busy === which}
          />
        );
      })}
    </>
  );
}
