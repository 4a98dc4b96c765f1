import { useState } from 'react';
import type { Resource } from '../../../core/types/discussion';
import { ResourceCategory_VALUES, type ResourceCategory } from '../../../core/vocabulary';
import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';

/** What the dialog starts from: nothing, a suggestion (source "ai"), or a stored resource (with its id). */
export type ResourceDraft = Partial<Pick<Resource, 'id' | 'name' | 'url' | 'description' | 'category' | 'source' | 'addedBy'>>;

export interface ResourceForm {
  name: string;
  url: string;
  description: string;
  category: ResourceCategory;
  source?: Resource['source'];
  addedBy: string;
}

export interface AddResourceModalProps {
  isOpen: boolean;
  onClose: () => void;
  initial: ResourceDraft | null;
  viewerId: string;
  /** Stores the form; the dialog waits for it and stays open when it throws. */
  onSave: (form: ResourceForm, resourceId?: string) => Promise<void>;
}

const FIELD = 'mt-1 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100';
const LABEL = 'block text-sm font-medium text-gray-700 dark:text-gray-300';

interface Fields {
  name: string;
  url: string;
  description: string;
  category: ResourceCategory;
}

const fieldsOf = (initial: ResourceDraft | null): Fields => ({
  name: initial?.name ?? '',
  url: initial?.url ?? '',
  description: initial?.description ?? '',
  category: initial?.category ?? 'Research',
});

export function AddResourceModal({ isOpen, onClose, initial, viewerId, onSave }: AddResourceModalProps) {
  // The library mounts the dialog afresh for each opening, so the fields start from `initial`
  // in the very first frame and never show the previous entry's text.
  const [fields, setFields] = useState<Fields>(() => fieldsOf(initial));
  const [saving, setSaving] = useState(false);

  const edit = (change: Partial<Fields>) => setFields((current) => ({ ...current, ...change }));

  const save = async () => {
    if (saving || fields.name.trim() === '' || fields.url.trim() === '') return;
    setSaving(true);
    try {
      const form: ResourceForm = { ...fields, addedBy: initial?.addedBy ?? viewerId };
      if (initial?.source !== undefined) form.source = initial.source;
      await onSave(form, initial?.id);
    } catch {
      // The library reports the failure and keeps the dialog open with the edits.
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal isOpen={isOpen} onClose={onClose} maxWidth="max-w-lg">
      <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">{initial?.id !== undefined ? 'Edit Resource' : 'Add Resource'}</h2>
      <form
        className="mt-4 space-y-4"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label className={LABEL}>
          Name
          <input type="text" className={FIELD} value={fields.name} onChange={(event) => edit({ name: event.target.value })} />
        </label>
        <label className={LABEL}>
          URL
          <input type="url" className={FIELD} value={fields.url} onChange={(event) => edit({ url: event.target.value })} />
        </label>
        <label className={LABEL}>
          Description
          <textarea rows={3} className={FIELD} value={fields.description} onChange={(event) => edit({ description: event.target.value })} />
        </label>
        <label className={LABEL}>
          Category
          <select className={FIELD} value={fields.category} onChange={(event) => edit({ category: event.target.value as ResourceCategory })}>
            {ResourceCategory_VALUES.map((category) => (
              <option key={category} value={category}>
                {category}
              </option>
            ))}
          </select>
        </label>
        <DialogActions onCancel={onClose} busy={saving}>
          <button
            type="submit"
            disabled={saving}
            className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-50"
          >
            {saving ? 'Saving...' : 'Save Resource'}
          </button>
        </DialogActions>
      </form>
    </Modal>
  );
}
