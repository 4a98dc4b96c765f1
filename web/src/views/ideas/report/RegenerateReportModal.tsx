import { useEffect, useState } from 'react';
import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';
import { DomainCheckboxes } from './DomainCheckboxes';
import { regenerationDraftOf, type RegenerationDraft, type RegenerationRequest, type RegenerationSource } from './regenerationDraft';

export interface RegenerateReportModalProps {
  isOpen: boolean;
  onClose: () => void;
  idea: RegenerationSource;
  /** Runs the regeneration; the dialog waits for it. The caller reports and shows its failures. */
  onConfirm: (request: RegenerationRequest) => Promise<void>;
  currentUserEmail: string | undefined;
}

const FIELD = 'mt-1 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100';
const LABEL = 'block text-sm font-medium text-gray-700 dark:text-gray-300';

/**
 * Lets the Idea Contributor adjust a few core fields for one fresh analysis. The edits live only
 * in a working copy rebuilt from the idea on every opening; the idea itself is never changed here.
 */
export function RegenerateReportModal({ isOpen, onClose, idea, onConfirm, currentUserEmail }: RegenerateReportModalProps) {
  const [draft, setDraft] = useState<RegenerationDraft>(() => regenerationDraftOf(idea));
  const [regenerating, setRegenerating] = useState(false);

  // Rebuilt when the dialog opens or the idea's fields change, not when an equal record is re-created.
  const ideaKey = JSON.stringify(regenerationDraftOf(idea));
  useEffect(() => {
    if (isOpen) setDraft(JSON.parse(ideaKey) as RegenerationDraft);
  }, [isOpen, ideaKey]);

  const edit = (fields: Partial<RegenerationDraft>) => setDraft((current) => ({ ...current, ...fields }));

  const confirm = async () => {
    if (regenerating) return;
    setRegenerating(true);
    try {
      await onConfirm({ ...draft, email: currentUserEmail });
    } catch {
      // The caller reports the failure and shows its message; the dialog only becomes usable again.
    } finally {
      setRegenerating(false);
    }
  };

  return (
    <Modal isOpen={isOpen} onClose={onClose} maxWidth="max-w-2xl">
      <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">Edit & Regenerate Report</h2>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-400">
        You can adjust the core details of your idea here before sending it to the AI for a fresh analysis. These changes
        are temporary and only for this regeneration.
      </p>
      <div className="mt-4 max-h-[60vh] space-y-4 overflow-y-auto pr-1">
        <label className={LABEL}>
          💡 Idea Title
          <input type="text" className={FIELD} value={draft.title ?? ''} onChange={(event) => edit({ title: event.target.value })} />
        </label>
        <label className={LABEL}>
          Idea Description
          <textarea rows={4} className={FIELD} value={draft.overview ?? ''} onChange={(event) => edit({ overview: event.target.value })} />
        </label>
        <div className="grid gap-4 md:grid-cols-2">
          <label className={LABEL}>
            Deliverables
            <textarea rows={3} className={FIELD} value={draft.deliverables ?? ''} onChange={(event) => edit({ deliverables: event.target.value })} />
          </label>
          <label className={LABEL}>
            Resources Needed
            <textarea
              rows={3}
              className={FIELD}
              value={draft.resourcesNeeded ?? ''}
              onChange={(event) => edit({ resourcesNeeded: event.target.value })}
            />
          </label>
        </div>
        <DomainCheckboxes selected={draft.skillsRequired} onChange={(skillsRequired) => edit({ skillsRequired })} />
      </div>
      <DialogActions onCancel={onClose} busy={regenerating}>
        <button
          type="button"
          onClick={() => void confirm()}
          disabled={regenerating}
          className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700 disabled:opacity-50"
        >
          {regenerating ? 'Regenerating...' : 'Regenerate with Edits'}
        </button>
      </DialogActions>
    </Modal>
  );
}
